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

# The strings file the build makes from the shipped strings, as the program
# installs it.
set(KESTRO_SHIPPED_STRINGS_FILE "${PROJECT_BINARY_DIR}/Strings/mac/Strings_English USA.lng")

# kestro_test(name DIR dir LABELS label... LIBS lib... [SHIPPED_STRINGS])
# One test program per test folder; every .cpp directly in DIR belongs to it.
# Each GoogleTest case becomes a CTest test. The labels go on the calling
# folder (and so on its subfolders' tests too): call this from the test
# folder's own CMakeLists.txt, one program per folder. SHIPPED_STRINGS: the
# tests load the strings file the build makes (KESTRO_SHIPPED_STRINGS), and
# the program is built after it.
function(kestro_test name)
  cmake_parse_arguments(KT "SHIPPED_STRINGS" "DIR" "LABELS;LIBS" ${ARGN})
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
  if(KT_SHIPPED_STRINGS)
    target_compile_definitions(${name} PRIVATE KESTRO_SHIPPED_STRINGS="${KESTRO_SHIPPED_STRINGS_FILE}")
    add_dependencies(${name} strings_files)
  endif()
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

# kestro_e2e_test(name [LABELS label...] [DEPENDS target...])
# A test program of the folder's journals through the running program: label
# e2e after LABELS, told where the program and the tests' helper are
# (KESTRO_PROGRAM, KESTRO_APP_HELPER) and built after both, the strings, the
# pictures and the targets in DEPENDS.
function(kestro_e2e_test name)
  cmake_parse_arguments(KE "" "" "LABELS;DEPENDS" ${ARGN})
  kestro_test(${name} DIR ${CMAKE_CURRENT_SOURCE_DIR} LABELS ${KE_LABELS} e2e LIBS kestro_base)
  if(NOT TARGET ${name})
    return()
  endif()
  target_compile_definitions(${name} PRIVATE
    KESTRO_PROGRAM="$<TARGET_FILE:kestro>"
    KESTRO_APP_HELPER="$<TARGET_FILE:app_helper>")
  add_dependencies(${name} kestro app_helper strings_files picture_files ${KE_DEPENDS})
endfunction()

# kestro_demo(name LIBS lib... [MESA] [DEFINITIONS def...] [DEPENDS target...])
# A program run by hand that shows its subject on a real screen, from
# demo/<name>.cpp of the calling folder, with the tests' support headers and
# the leak checker's list of what system libraries keep. It reads the
# strings file the build makes (KESTRO_DEMO_STRINGS) and is built after it
# and the targets in DEPENDS. MESA: OpenGL runs in the process, so the
# sanitizer's stacks are unwound the fast way.
function(kestro_demo name)
  cmake_parse_arguments(KD "MESA" "" "LIBS;DEFINITIONS;DEPENDS" ${ARGN})
  add_executable(${name} demo/${name}.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${KD_LIBS})
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/host/leak_suppressions.cpp)
  if(KD_MESA)
    target_compile_definitions(${name} PRIVATE KESTRO_FAST_UNWIND=1)
  endif()
  target_compile_definitions(${name} PRIVATE KESTRO_DEMO_STRINGS="${KESTRO_SHIPPED_STRINGS_FILE}" ${KD_DEFINITIONS})
  add_dependencies(${name} strings_files ${KD_DEPENDS})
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
