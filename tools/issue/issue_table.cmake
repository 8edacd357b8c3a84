# The issue's content table, made at build time from content/issue.txt and checked against the
# articles in content/articles/: generated/shell/ISSUE.cpp (the globals and item lookups) and
# generated/shell/ISSUE.h (the item captions). Sets issue_table_sources and the target issue_table.
set(issue_content ${CMAKE_SOURCE_DIR}/content/issue.txt)
if(NOT EXISTS ${issue_content})
  message(FATAL_ERROR "No content table: the build makes the menus from ${issue_content}")
endif()
file(GLOB issue_table_articles CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/articles/*.txt)
set(generated_shell_dir ${CMAKE_BINARY_DIR}/generated/shell)
file(MAKE_DIRECTORY ${generated_shell_dir})
set(issue_table_sources ${generated_shell_dir}/ISSUE.cpp ${generated_shell_dir}/ISSUE.h)
# Run from the project's root, so that a refusal names content/issue.txt:LINE.
add_custom_command(OUTPUT ${issue_table_sources}
  COMMAND vesk-issue -o ${generated_shell_dir}/ISSUE.cpp --header ${generated_shell_dir}/ISSUE.h
          content/issue.txt content/articles
  DEPENDS vesk-issue ${issue_content} ${issue_table_articles}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Making the content table from content/issue.txt"
  VERBATIM)
add_custom_target(issue_table DEPENDS ${issue_table_sources})
