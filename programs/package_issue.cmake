# Read by cpack as it makes the package (CPACK_PROJECT_CONFIG_FILE): the description names the issue
# as its content table gives it, from the identity that vesk-issue wrote at build time.
include(${CPACK_VESK_ISSUE_IDENTITY} OPTIONAL RESULT_VARIABLE identity_read)
if(identity_read)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${ISSUE_NAME}, a DOS disk magazine, in the terminal
A faithful re-creation of the text-mode electronic magazine ${ISSUE_NAME}
of ${ISSUE_DATE}: its menus, articles, ANSI ad screens and VGA pictures, in
any terminal of 80x25 or more. Start it with the command vesk1.")
endif()
