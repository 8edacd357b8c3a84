# The project's warning set, for the native and the browser build alike; -DVESK_WERROR=ON makes
# every warning an error (make test builds the plain build so).
option(VESK_WERROR "Treat the project's warnings as errors" OFF)
set(VESK_WARNINGS -Wall -Wextra -Wshadow)
if(VESK_WERROR)
  list(APPEND VESK_WARNINGS -Werror)
endif()
add_compile_options(${VESK_WARNINGS})
