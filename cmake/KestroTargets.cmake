# Helpers shared by the folders' CMakeLists.

# kestro_library(name DIR dir [DEPS lib...] [PUBLIC_LIBS lib...] [EXCLUDE file...])
# One static library per source folder; every .cpp below DIR belongs to it,
# except the files named in EXCLUDE (relative to DIR).
function(kestro_library name)
  cmake_parse_arguments(KL "" "DIR" "DEPS;PUBLIC_LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${KL_DIR}/*.cpp)
  foreach(excluded IN LISTS KL_EXCLUDE)
    list(REMOVE_ITEM sources ${KL_DIR}/${excluded})
  endforeach()
  if(NOT sources)
    # A folder whose first sources are still to come.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${KL_DEPS} ${KL_PUBLIC_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${KL_DEPS} ${KL_PUBLIC_LIBS})
endfunction()

# kestro_test(name DIR dir LABELS label... LIBS lib...)
# One test program per test folder; every .cpp directly in DIR belongs to it.
# Each GoogleTest case becomes a CTest test. The labels go on the calling
# folder (and so on its subfolders' tests too): call this from the test
# folder's own CMakeLists.txt, one program per folder.
function(kestro_test name)
  cmake_parse_arguments(KT "" "DIR" "LABELS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${KT_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # What system libraries keep to the end of the process is not a leak of
  # ours (the sanitizer build checks every test program for leaks).
  set(suppressions ${PROJECT_SOURCE_DIR}/tests/host/leak_suppressions.cpp)
  if(NOT suppressions IN_LIST sources)
    list(APPEND sources ${suppressions})
  endif()
  # A home folder of the program's own, so that no test writes the user's.
  list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/private_home.cpp)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${KT_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Every STEP and IGES read or write runs in the translators' helper.
  if(TARGET kestro-xlate)
    add_dependencies(${name} kestro-xlate)
  endif()
  target_compile_definitions(${name} PRIVATE KESTRO_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  # Discovered tests cannot carry a list of labels through their properties;
  # the folder's label property reaches every test in it.
  set_property(DIRECTORY APPEND PROPERTY LABELS ${KT_LABELS})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
  # The program list that scripts/test.sh runs whole and shuffled.
  if("display" IN_LIST KT_LABELS)
    set(kind display)
  else()
    set(kind headless)
  endif()
  set_property(GLOBAL APPEND PROPERTY KESTRO_TEST_PROGRAMS "${kind}\t$<TARGET_FILE:${name}>\t${CMAKE_CURRENT_BINARY_DIR}")
endfunction()

# kestro_write_test_programs()
# Writes test_programs.txt in the build folder: one line per test program,
# its kind (headless or display), its path and the folder it runs in, as
# CTest runs its tests. Called once, after every test folder.
function(kestro_write_test_programs)
  get_property(programs GLOBAL PROPERTY KESTRO_TEST_PROGRAMS)
  list(JOIN programs "\n" content)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/test_programs.txt CONTENT "${content}\n")
endfunction()
