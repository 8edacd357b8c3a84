# Builds the issue of a content directory with this same project, into a build directory of its own:
# cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DCONTENT=... -DGENERATOR=... -DBUILD_TYPE=... -DCXX=...
#       -DSANITIZE=... -DJOBS=... -P fixture_issue.cmake
# Configured once; later builds let the build tool bring it up to date.
if(NOT EXISTS ${BINARY_DIR}/CMakeCache.txt)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G ${GENERATOR} --log-level=WARNING
            -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_CXX_COMPILER=${CXX} -DVESK_SANITIZE=${SANITIZE}
            -DVESK_TESTS=OFF -DVESK_CONTENT=${CONTENT}
    RESULT_VARIABLE configured)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "The issue of ${CONTENT} could not be configured in ${BINARY_DIR}")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target issue --parallel ${JOBS}
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "The issue of ${CONTENT} did not build in ${BINARY_DIR}")
endif()
