# At install time: when VESK_NEW_DIRECTORIES names a file, every directory of
# vesk_install_dirs (under the prefix and DESTDIR) that does not exist yet,
# with its missing parents, is added to it, one a line.
if(NOT DEFINED ENV{VESK_NEW_DIRECTORIES})
  return()
endif()
foreach(dir IN LISTS vesk_install_dirs)
  set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${dir}")
  while(NOT IS_DIRECTORY "${path}" AND NOT path STREQUAL "/")
    file(APPEND "$ENV{VESK_NEW_DIRECTORIES}" "${path}\n")
    get_filename_component(path "${path}" DIRECTORY)
  endwhile()
endforeach()
