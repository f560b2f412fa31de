# Helpers shared by the folders' CMakeLists.

# kestro_library(name DIR dir [DEPS lib...] [PUBLIC_LIBS lib...])
# One static library per source folder; every .cpp below DIR belongs to it.
function(kestro_library name)
  cmake_parse_arguments(KL "" "DIR" "DEPS;PUBLIC_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${KL_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${KL_DEPS} ${KL_PUBLIC_LIBS})
endfunction()

# kestro_test(name DIR dir LABELS label... LIBS lib...)
# One test program per test folder; every .cpp directly in DIR belongs to it.
# Each GoogleTest case becomes a CTest test carrying the labels.
function(kestro_test name)
  cmake_parse_arguments(KT "" "DIR" "LABELS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${KT_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${KT_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE KESTRO_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
  # The discovery script flattens a list of labels given as a test property
  # (the second label became a property name), so the labels are set by a
  # script of our own that CTest runs after the discovered tests are known.
  set(labels_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${labels_script}
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${KT_LABELS}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_script})
endfunction()
