# The issue's content table and data file, made at build time from VESK_CONTENT_DIR/issue.txt and the
# articles in VESK_CONTENT_DIR/articles/: generated/shell/ISSUE.cpp (the globals and item lookups),
# generated/shell/ISSUE.h (the item captions), generated/issue_identity.cmake (the issue's number,
# title and date) and issue/VESK1.DAT (the articles in menu order). Sets issue_table_sources,
# ISSUE_DAT_BUILT, ISSUE_IDENTITY and the targets issue_table and issue_data.
set(issue_content ${VESK_CONTENT_DIR}/issue.txt)
if(NOT EXISTS ${issue_content})
  message(FATAL_ERROR "No content table: the build makes the menus from ${issue_content}")
endif()
file(GLOB issue_table_articles CONFIGURE_DEPENDS ${VESK_CONTENT_DIR}/articles/*.txt)
set(generated_shell_dir ${CMAKE_BINARY_DIR}/generated/shell)
file(MAKE_DIRECTORY ${generated_shell_dir} ${CMAKE_BINARY_DIR}/issue)
set(issue_table_sources ${generated_shell_dir}/ISSUE.cpp ${generated_shell_dir}/ISSUE.h)
set(ISSUE_DAT_BUILT ${CMAKE_BINARY_DIR}/issue/VESK1.DAT)
set(ISSUE_IDENTITY ${CMAKE_BINARY_DIR}/generated/issue_identity.cmake)
# Run from the content directory's parent, so that a refusal names content/issue.txt:LINE.
get_filename_component(issue_content_parent ${VESK_CONTENT_DIR} DIRECTORY)
get_filename_component(issue_content_name ${VESK_CONTENT_DIR} NAME)
add_custom_command(OUTPUT ${issue_table_sources} ${ISSUE_DAT_BUILT} ${ISSUE_IDENTITY}
  COMMAND vesk-issue -o ${generated_shell_dir}/ISSUE.cpp --header ${generated_shell_dir}/ISSUE.h
          --data ${ISSUE_DAT_BUILT} --identity ${ISSUE_IDENTITY} ${issue_content_name}
  DEPENDS vesk-issue ${issue_content} ${issue_table_articles}
  WORKING_DIRECTORY ${issue_content_parent}
  COMMENT "Making the content table and VESK1.DAT from ${issue_content_name}/"
  VERBATIM)
add_custom_target(issue_table DEPENDS ${issue_table_sources} ${ISSUE_DAT_BUILT} ${ISSUE_IDENTITY})
add_custom_target(issue_data ALL)
add_dependencies(issue_data issue_table)
