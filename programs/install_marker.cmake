# At install time: INSTALLED in the issue directory vesk_marker_issuedir, holding that directory's own
# path under the prefix, without DESTDIR, which VESK1 compares with the directory it runs from
# (platform/program_directory.h); a copy elsewhere does not match and renames as the build's issue does.
# The file is made under vesk_marker_temp in a directory named after the destination, so that installs
# to other places at the same time never mix, and installed as any file is (DESTDIR, the manifest).
set(vesk_marker_installed "${CMAKE_INSTALL_PREFIX}/${vesk_marker_issuedir}")
string(MAKE_C_IDENTIFIER "$ENV{DESTDIR}${vesk_marker_installed}" vesk_marker_id)
set(vesk_marker_source "${vesk_marker_temp}/${vesk_marker_id}/INSTALLED")
file(WRITE "${vesk_marker_source}" "${vesk_marker_installed}\n")
file(INSTALL DESTINATION "${vesk_marker_installed}" TYPE FILE FILES "${vesk_marker_source}")
file(REMOVE_RECURSE "${vesk_marker_temp}/${vesk_marker_id}")
