# One library per source folder, sources globbed so that new files need no list edits.
#   rr_module(NAME engine_core DIR core DEPS engine_math ...)
function(rr_module)
  cmake_parse_arguments(M "" "NAME;DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${M_DIR}/*.cpp)
  if(srcs)
    add_library(${M_NAME} STATIC ${srcs})
    target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS})
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
  endif()
endfunction()

# One test executable per test folder, linked against the given libraries; LABEL tags its tests
# (ctest -L window).
#   rr_test_module(NAME test_engine_core DIR core DEPS engine_core)
function(rr_test_module)
  cmake_parse_arguments(T "" "NAME;DIR;LABEL" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${T_NAME} ${srcs})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(labels)
  if(T_LABEL)
    set(labels LABELS ${T_LABEL})
  endif()
  if(RR_SANITIZE AND T_LABEL STREQUAL "window" AND RR_SANITIZE_GL_PRELOAD)
    # The software GL driver stays loaded to the end: what it holds is then still reachable, and
    # its own reports name it, where SDL's unloading left them without a library to match.
    set_property(TARGET ${T_NAME} PROPERTY CROSSCOMPILING_EMULATOR
                 env "LD_PRELOAD=${RR_SANITIZE_GL_PRELOAD}")
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "RR_DATA_DIR=${CMAKE_BINARY_DIR}/test-data" ${labels})
endfunction()
