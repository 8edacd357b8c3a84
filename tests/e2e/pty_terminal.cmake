# The pseudo-terminal fixture read back through libvterm: for the end-to-end
# tests and for the benchmarks that drive the real programs.
include_guard(GLOBAL)
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET GLOBAL vterm)
add_library(e2e_support STATIC ${CMAKE_CURRENT_LIST_DIR}/pty_terminal.cpp)
target_include_directories(e2e_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(e2e_support PUBLIC PkgConfig::VTERM util)
