# The build's last step: every warning the tools gave about content/, repeated whichever build
# gave it, from the files they leave in CONTENT_WARNINGS_DIR (one warning a line).
#   cmake -DCONTENT_WARNINGS_DIR=DIR -P content_warnings.cmake
file(GLOB files ${CONTENT_WARNINGS_DIR}/*.txt)
list(SORT files)
set(text "")
foreach(f IN LISTS files)
  file(READ ${f} found)
  string(APPEND text "${found}")
endforeach()
string(REGEX MATCHALL "\n" ends "${text}")
list(LENGTH ends count)
if(count GREATER 0)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" "\n  " text "${text}")
  message("Content warnings (${count}):\n  ${text}")
endif()
