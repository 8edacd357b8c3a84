# A real program in a pseudo-terminal, read back through libvterm: for the end-to-end
# tests and for the benchmarks that drive the real programs. Included where it is needed
# (libvterm is a test package).
include_guard(GLOBAL)
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET GLOBAL vterm)
add_library(pty_terminal STATIC ${CMAKE_CURRENT_LIST_DIR}/pty_terminal.cpp)
target_include_directories(pty_terminal PUBLIC ${VESK_ROOT})
target_link_libraries(pty_terminal PUBLIC PkgConfig::VTERM util)
