# What the browser edition (programs/web, built with Emscripten) takes from
# the native build: the VGA font as C++, the crunched built-in screens, the
# content table that vesk-issue made, and the issue's files as the page's file
# system holds them, each picture program as its stored data. Included by the top-level CMakeLists.txt; target web_inputs.
set(web_inputs ${CMAKE_BINARY_DIR}/web_inputs)

add_custom_command(OUTPUT ${web_inputs}/vga_font.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_inputs}
  COMMAND psf2cpp -o ${web_inputs}/vga_font.cpp
  DEPENDS psf2cpp
  COMMENT "The VGA font for the browser edition"
  VERBATIM)

set(issue_copies)
if(ISSUE_DAT_BUILT)
  list(APPEND issue_copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ISSUE_DAT_BUILT} ${web_inputs}/issue/VESK1.DAT)
endif()
set(picture_inputs)
foreach(number 001 002 003)
  set(picture ${CMAKE_BINARY_DIR}/pictures/VESK.${number}.pic)
  list(APPEND picture_inputs ${picture})
  list(APPEND issue_copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${picture} ${web_inputs}/issue/VESK.${number})
endforeach()
add_custom_command(OUTPUT ${web_inputs}/issue.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_inputs}/issue ${web_inputs}/screens ${web_inputs}/generated/shell
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${builtin_screen_sources} ${web_inputs}/screens
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${issue_table_sources} ${web_inputs}/generated/shell
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VESK_CONTENT_DIR}/issue.txt ${web_inputs}/issue.txt
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ISSUE_IDENTITY} ${web_inputs}/issue_identity.cmake
  ${issue_copies}
  COMMAND ${CMAKE_COMMAND} -E touch ${web_inputs}/issue.stamp
  DEPENDS ${builtin_screen_sources} ${issue_table_sources} ${ISSUE_DAT_BUILT} ${picture_inputs} picture_files issue_table
          ${VESK_CONTENT_DIR}/issue.txt
  COMMENT "The issue's files for the browser edition"
  VERBATIM)

add_custom_target(web_inputs DEPENDS ${web_inputs}/vga_font.cpp ${web_inputs}/issue.stamp)
# png2pic draws the title picture for the site's icons.
add_dependencies(web_inputs png2pic)
