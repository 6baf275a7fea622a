# The build recipe: deliverables made of modules.
#
# A deliverable is what the build hands out: a shared or static library, or a program. It has
# one source root and one include root, and is assembled from modules. A module is one folder
# below the root (".": the root itself) whose sources (*.cpp, *.c, not those of subfolders) are
# compiled once as an object library. A new file in a module folder needs no edit here; a new
# module folder is one orvo_module line, and a folder with sources that no module declares is
# a configure error.
#
#   orvo_deliverable(<name> SHARED|STATIC|EXECUTABLE ROOT <folder> [INCLUDE_PREFIX <prefix>]
#                    [OUTPUT_NAME <file>] [NO_PREFIX]
#                    [PUBLIC <libs>...] [PRIVATE <libs>...] [TEST_LINK <libs>...])
#   orvo_module(<deliverable> <folder> [WITH <folders>...] [DEPENDS <folders>...]
#               [LINK <libs>...] [TEST_LINK <libs>...] [BENCH_LINK <libs>...]
#               [TEST_ENVIRONMENT <var=value>...])
#   orvo_plugin(<name> ROOT <folder> [OUTPUT_NAME <file>] [OUTPUT_DIR <dir>] LINK <libs>...)
#   orvo_program(<name> ROOT <folder> [OUTPUT_DIR <dir>] LINK <libs>...)
#   orvo_check_modules()   (once, after every deliverable, test and benchmark)
#   orvo_module_tests(<var> <deliverable> <folder>)   (the module's test program, for extras)
#
# For example, in engine/core/CMakeLists.txt:
#   orvo_deliverable(OrvoGL SHARED ROOT engine/core PUBLIC orvo_platform)
#   orvo_module(OrvoGL Common)
#   orvo_module(OrvoGL Math DEPENDS Common)
#
# WITH adds folders to the module: their sources join its object library and their includes are
# checked as its own, while each keeps its own test program and benchmarks. It is for folders
# that the engine's own layout keeps apart but whose classes refer to each other both ways (a
# mesh queues into the current scene, whose entities draw meshes): they are one module, and
# other modules may name any of its folders in DEPENDS. Reach for it only when moving a shared
# declaration down cannot break the cycle; where the layout is ours to choose, its other folders
# lie below the module's own (kernel/directinput, kernel/OrvoGLExt; game/gui's screen families,
# whose module list in game/CMakeLists.txt says what each folder holds), so that the folders
# show the module. TEST_ENVIRONMENT replaces the headless SDL drivers the module's test program
# runs with (SDL_VIDEODRIVER=dummy, SDL_AUDIODRIVER=dummy).
#
# Modules of one root depend on each other only as declared: DEPENDS names folders of the same
# root declared earlier, so the declarations can only form an order, never a cycle, and a build
# step checks every quoted include of a module against them (a module that includes a header of
# a module it does not depend on fails the build; so does one that climbs out of its folder with
# "..", a header found beside the including file counts as the folder it lies in, and a header
# of the root folder, included by its bare name, counts as the root's own module "."). Other
# deliverables are reached through the libraries a deliverable links: a library below another
# (engine/xdb below the kernel and the GUI) or a bridge above two (engine/guiwin) is a root of
# its own, so a header of a library that is not linked is not found at all.
#
# The include root is the source root, or, with INCLUDE_PREFIX, a folder in the build tree
# where the root appears as <prefix>/ (headers are then included as "<prefix>/File.h"). The
# repository root is never an include path, so no product or tool can reach into tests/.
#
# Each module with a mirror folder under tests/ (tests/<root>/<folder>) gets its own test
# program (see _orvo_test_name) from the folder's *Test.cpp files, linked with the
# deliverable, the shared test support library (orvo_test_support) and GoogleTest; its
# *_fuzz.cpp files become libFuzzer targets in fuzz builds. Each *_bench.cpp of the mirror
# folder under bench/ becomes a benchmark program when ORVO_BENCH is on; they share one main.
# Test programs compile at -O1; product code and benchmarks keep the build type's flags.
#
# Converting a branch cut before this recipe. Its folder CMakeLists with orvo_glob_sources,
# add_library and orvo_add_test_program go; instead:
# - A new source folder of an existing deliverable: one orvo_module line in the deliverable's
#   CMakeLists, after the modules it includes, with DEPENDS naming them (the build's include
#   check says which are missing; one that is declared later means a cycle: move the shared
#   declaration down). Headers that moved: Render/OrvoResourceHandle.h to Resource/,
#   Render/OrvoFactory.h to Common/, Render/OrvoRenderEnums.h to Shader/, Common/OrvoStack.h
#   to Math/, Render/OrvoRenderManager.h to Engine/; code below the render manager asks
#   OrvoRenderSystem::GetCurrent for the current render system. A program or tool made of one
#   folder is orvo_program; its main.cpp sits in a main/ folder of its own when the rest of
#   the folder is a library module.
# - A new deliverable: orvo_deliverable in its folder's CMakeLists (add_subdirectory in the
#   top-level one), then its modules.
# - A new test program: put the tests (*Test.cpp) in tests/<root>/<folder>, the mirror of the
#   module; the program, its CTest cases and its fuzz targets follow. Shared helpers go to
#   tests/support (namespace orvotest; the temporary folder, the report capture, the archive
#   builders, the test peer are there), never beside the tests as .cpp files; headers beside the
#   tests are included by their path below tests/. Extra links: TEST_LINK on the module or
#   deliverable; definitions, dependencies on plug-ins or programs: orvo_module_tests in
#   tests/CMakeLists.txt; another SDL driver: TEST_ENVIRONMENT. A gtest listener that resets
#   process-wide state for every case is a fault to mend in the code or a fixture's SetUp.
# - A benchmark: bench/<root>/<folder>/<name>_bench.cpp, without BENCHMARK_MAIN (set-ups go
#   through orvobench::ProcessSetUp); extra links with BENCH_LINK.
# - A loadable plug-in: a folder of its own holding only the plug-in's sources, declared with
#   orvo_plugin (OUTPUT_DIR ${CMAKE_BINARY_DIR}/bin/Render for render back ends); the classes it
#   wraps stay a module of a static deliverable that tests link.

set(ORVO_TEST_OPTIMISE -O1)

function(_orvo_target_suffix out folder)
  if(folder STREQUAL ".")
    set(${out} "" PARENT_SCOPE)
  else()
    string(REPLACE "/" "_" suffix "${folder}")
    set(${out} "_${suffix}" PARENT_SCOPE)
  endif()
endfunction()

# The test program of a module: <deliverable>_<folder>_tests; <deliverable>_tests when the module
# is the root (orvo_xdb); and, when the deliverable is named after its module
# (orvo_packwriter_lib and packwriter, orvo_server_lib and server), the deliverable's name
# without "_lib" and with "_tests".
function(_orvo_test_name out deliverable folder)
  _orvo_target_suffix(suffix ${folder})
  string(REGEX REPLACE "_lib$" "" base "${deliverable}")
  string(TOLOWER "${base}" lower_base)
  string(TOLOWER "${suffix}" lower_suffix)
  if(suffix STREQUAL "")
    set(${out} ${deliverable}_tests PARENT_SCOPE)
  elseif(lower_base MATCHES "${lower_suffix}$")
    set(${out} ${base}_tests PARENT_SCOPE)
  else()
    set(${out} ${deliverable}${suffix}_tests PARENT_SCOPE)
  endif()
endfunction()

# In a sanitizer build every program gets the leak check's defaults.
function(_orvo_sanitizer_defaults target)
  if(ORVO_SANITIZE)
    target_link_libraries(${target} PRIVATE orvo_sanitizer_defaults)
  endif()
endfunction()

function(_orvo_sources out dir)
  file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  list(SORT found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(orvo_deliverable name kind)
  cmake_parse_arguments(ARG "NO_PREFIX" "ROOT;INCLUDE_PREFIX;OUTPUT_NAME" "PUBLIC;PRIVATE;TEST_LINK" ${ARGN})
  get_filename_component(root "${ARG_ROOT}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  if(kind STREQUAL "EXECUTABLE")
    add_executable(${name})
    _orvo_sanitizer_defaults(${name})
  else()
    add_library(${name} ${kind})
  endif()
  if(ARG_INCLUDE_PREFIX)
    set(include_root ${CMAKE_BINARY_DIR}/include/${name})
    file(MAKE_DIRECTORY ${include_root})
    file(CREATE_LINK ${root} ${include_root}/${ARG_INCLUDE_PREFIX} SYMBOLIC)
  else()
    set(include_root ${root})
  endif()
  if(kind STREQUAL "EXECUTABLE")
    target_include_directories(${name} PRIVATE ${include_root})
  else()
    target_include_directories(${name} PUBLIC ${include_root})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  if(ARG_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  if(ARG_NO_PREFIX)
    set_target_properties(${name} PROPERTIES PREFIX "")
  endif()
  file(RELATIVE_PATH root_rel ${CMAKE_SOURCE_DIR} ${root})
  set_property(GLOBAL APPEND PROPERTY ORVO_ROOTS ${root_rel})
  set_property(GLOBAL PROPERTY ORVO_${name}_ROOT ${root_rel})
  set_property(GLOBAL PROPERTY ORVO_${name}_INCLUDE_ROOT ${include_root})
  set_property(GLOBAL PROPERTY ORVO_${name}_LINK ${ARG_PUBLIC} ${ARG_PRIVATE})
  set_property(GLOBAL PROPERTY ORVO_${name}_TEST_LINK ${ARG_TEST_LINK})
endfunction()

function(orvo_module deliverable folder)
  cmake_parse_arguments(ARG "" "" "WITH;DEPENDS;LINK;TEST_LINK;BENCH_LINK;TEST_ENVIRONMENT" ${ARGN})
  get_property(root_rel GLOBAL PROPERTY ORVO_${deliverable}_ROOT)
  if(NOT root_rel)
    message(FATAL_ERROR "orvo_module(${deliverable} ${folder}): no deliverable ${deliverable}")
  endif()
  get_property(include_root GLOBAL PROPERTY ORVO_${deliverable}_INCLUDE_ROOT)
  get_property(links GLOBAL PROPERTY ORVO_${deliverable}_LINK)
  set(folders ${folder} ${ARG_WITH})
  get_property(known GLOBAL PROPERTY ORVO_MODULES_${root_rel})
  foreach(member ${folders})
    if(member IN_LIST known)
      message(FATAL_ERROR "module ${root_rel}/${member} is declared twice")
    endif()
  endforeach()

  # Only modules declared before this one may be named, so the declarations cannot form a cycle.
  set(closure)
  foreach(dep ${ARG_DEPENDS})
    if(NOT dep IN_LIST known)
      message(FATAL_ERROR "module ${root_rel}/${folder} depends on ${dep}, which is not declared before it "
                          "(declare modules in the order of their dependencies; a cycle has no such order)")
    endif()
    get_property(dep_closure GLOBAL PROPERTY "ORVO_CLOSURE_${root_rel}|${dep}")
    list(APPEND closure ${dep} ${dep_closure})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  # A module that depends on one folder of this module reaches all of them.
  foreach(member ${folders})
    set(others ${folders})
    list(REMOVE_ITEM others ${member})
    set_property(GLOBAL PROPERTY "ORVO_CLOSURE_${root_rel}|${member}" ${others} ${closure})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ORVO_MODULES_${root_rel} ${folders})

  set(srcs)
  set(headers)
  foreach(member ${folders})
    set(dir ${CMAKE_SOURCE_DIR}/${root_rel}/${member})
    _orvo_sources(member_srcs ${dir})
    if(NOT member_srcs)
      message(FATAL_ERROR "module ${root_rel}/${member} has no sources")
    endif()
    file(GLOB member_headers CONFIGURE_DEPENDS ${dir}/*.h)
    list(APPEND srcs ${member_srcs})
    list(APPEND headers ${member_headers})
  endforeach()
  _orvo_target_suffix(suffix ${folder})
  set(obj ${deliverable}${suffix}_objects)
  if(suffix STREQUAL "")
    set(obj ${deliverable}_objects)
  endif()
  add_library(${obj} OBJECT ${srcs})
  target_include_directories(${obj} PUBLIC ${include_root})
  target_link_libraries(${obj} PUBLIC ${links} ${ARG_LINK})
  target_sources(${deliverable} PRIVATE $<TARGET_OBJECTS:${obj}>)
  if(ARG_LINK)
    target_link_libraries(${deliverable} PRIVATE ${ARG_LINK})
  endif()

  # The include check: a build step that reruns when a file of the module changes.
  set(files ${srcs} ${headers})
  set(check_dir ${CMAKE_BINARY_DIR}/module-checks)
  set(stamp ${check_dir}/${obj}.stamp)
  set(list_file ${check_dir}/${obj}.cmake)
  set(known_file ${check_dir}/${root_rel}.modules)
  # Written only when the content changes, so a reconfigure alone reruns no check.
  file(CONFIGURE OUTPUT ${list_file} CONTENT
    "set(MODULE \"${folder}\")\nset(ROOT \"${root_rel}\")\nset(ROOT_DIR \"${CMAKE_SOURCE_DIR}/${root_rel}\")\nset(FILES \"${files}\")\nset(ALLOWED \"${folders};${closure}\")\n" @ONLY)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DKNOWN_FILE=${known_file}
            -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/OrvoCheckModule.cmake
    DEPENDS ${files} ${list_file} ${known_file} ${CMAKE_SOURCE_DIR}/cmake/OrvoCheckModule.cmake
    COMMENT "Checking the includes of module ${root_rel}/${folder}" VERBATIM)
  add_custom_target(${obj}_check DEPENDS ${stamp})
  add_dependencies(${obj} ${obj}_check)

  get_property(deliverable_test_link GLOBAL PROPERTY ORVO_${deliverable}_TEST_LINK)
  set(environment ${ARG_TEST_ENVIRONMENT})
  if(NOT environment)
    set(environment SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy)
  endif()
  # Tests run side by side: every client they start takes any free UDP port, not the game's one.
  list(APPEND environment ORVO_UDP_PORT=0)
  foreach(member ${folders})
    _orvo_module_tests(${deliverable} ${root_rel} ${member} "${deliverable_test_link};${ARG_TEST_LINK}"
                       "${environment}")
    _orvo_module_benchmarks(${deliverable} ${root_rel} ${member} "${ARG_BENCH_LINK}")
  endforeach()
endfunction()

function(_orvo_module_tests deliverable root_rel folder test_link environment)
  if(NOT ORVO_TESTS)
    return()
  endif()
  set(dir ${CMAKE_SOURCE_DIR}/tests/${root_rel}/${folder})
  if(NOT IS_DIRECTORY ${dir})
    return()
  endif()
  file(GLOB all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*Test.cpp)
  file(GLOB fuzzers CONFIGURE_DEPENDS ${dir}/*_fuzz.cpp)
  foreach(file ${all})
    if(NOT file IN_LIST tests AND NOT file IN_LIST fuzzers)
      message(FATAL_ERROR "${file} is neither a test (*Test.cpp) nor a fuzz target (*_fuzz.cpp); "
                          "shared test code belongs in tests/support")
    endif()
  endforeach()
  list(SORT tests)
  _orvo_target_suffix(suffix ${folder})
  if(tests)
    _orvo_test_name(name ${deliverable} ${folder})
    # Each test program runs in a home of its own (tests/support/TestHome.cpp) and answers
    # --help and --version without running a test (tests/support/TestMain.cpp).
    add_executable(${name} ${tests} ${CMAKE_SOURCE_DIR}/tests/support/TestHome.cpp
      ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
    _orvo_sanitizer_defaults(${name})
    target_link_libraries(${name} PRIVATE ${deliverable} ${test_link} orvo_test_support
      GTest::gtest GTest::gmock Threads::Threads)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_options(${name} PRIVATE ${ORVO_TEST_OPTIMISE})
    _orvo_test_entries(${name} "${environment}")
    set_property(GLOBAL PROPERTY ORVO_TESTS_OF_${deliverable}${suffix} ${name})
  endif()
  if(ORVO_FUZZ)
    foreach(src ${fuzzers})
      get_filename_component(fname ${src} NAME_WE)
      # A fuzz target runs in a home of its own too, however it is started.
      add_executable(${fname} ${src} ${CMAKE_SOURCE_DIR}/tests/support/TestHome.cpp)
      target_link_libraries(${fname} PRIVATE ${deliverable} ${test_link} orvo_test_support Threads::Threads)
      target_include_directories(${fname} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
      target_link_options(${fname} PRIVATE -fsanitize=fuzzer)
      set_target_properties(${fname} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
      add_dependencies(orvo_fuzzers ${fname})
      # `ctest -L fuzz` (the fuzz test preset) runs each target for ORVO_FUZZ_SECONDS on a copy
      # of its seeds, as CI does.
      add_test(NAME ${fname} COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${fname}>
        -DSEEDS=${CMAKE_SOURCE_DIR}/tests/data/fuzz/${fname} -DWORK=${CMAKE_BINARY_DIR}/fuzz/work/${fname}
        -DSUPPRESSIONS=${CMAKE_SOURCE_DIR}/.ci/lsan.supp -P ${CMAKE_SOURCE_DIR}/cmake/OrvoRunFuzzer.cmake)
      set_tests_properties(${fname} PROPERTIES LABELS fuzz TIMEOUT 600)
    endforeach()
  endif()
endfunction()

# How CTest runs a test program (the table is cmake/OrvoTests.cmake). The program is one CTest
# test that runs its cases in one process ("<program>", label unit), or, with SHARDS n, n tests
# side by side ("<program>/<i>-of-<n>"), each running every nth case (GoogleTest's sharding), or,
# with EACH_CASE, one CTest test (and process) per case, named after the case. The cases of its
# ROAD and SLOW patterns are taken out of it: each is a CTest test of its own, named after the
# case, labelled road or slow. Every program also passes whole and shuffled. The option
# ORVO_TEST_EACH_CASE runs every program a case per process.
#
#   orvo_test_program(<program> [SHARDS n | EACH_CASE] [ROAD patterns...] [SLOW patterns...])
#
# Patterns are GoogleTest filter patterns (Suite.Case, with * and ?). Declared before the
# program's module.
function(orvo_test_program program)
  cmake_parse_arguments(ARG "EACH_CASE" "SHARDS" "ROAD;SLOW" ${ARGN})
  set_property(GLOBAL PROPERTY ORVO_TEST_SHARDS_${program} ${ARG_SHARDS})
  set_property(GLOBAL PROPERTY ORVO_TEST_EACH_CASE_${program} ${ARG_EACH_CASE})
  set_property(GLOBAL PROPERTY ORVO_TEST_ROAD_${program} ${ARG_ROAD})
  set_property(GLOBAL PROPERTY ORVO_TEST_SLOW_${program} ${ARG_SLOW})
endfunction()

# A whole program's time limit (a shard's, a case's), a guard against a hang, never a measure:
# generous enough for a machine loaded twice over, and three times that in the sanitizer and
# fuzz builds, which run the same tests several times slower. (The scripted sessions end
# themselves on frame limits, and their fixture gives up on a game that shows no sign of life.)
set(ORVO_TEST_TIME_SCALE 1)
if(ORVO_SANITIZE OR ORVO_TSAN OR ORVO_FUZZ)
  set(ORVO_TEST_TIME_SCALE 3)
endif()
math(EXPR ORVO_TEST_PROGRAM_TIMEOUT "1200 * ${ORVO_TEST_TIME_SCALE}")
math(EXPR ORVO_TEST_CASE_TIMEOUT "600 * ${ORVO_TEST_TIME_SCALE}")
# The long ones: whole matches between real game programs, many games side by side, the tour of
# the screens with its pictures.
math(EXPR ORVO_TEST_LONG_TIMEOUT "1800 * ${ORVO_TEST_TIME_SCALE}")
math(EXPR ORVO_TEST_DISCOVERY_TIMEOUT "60 * ${ORVO_TEST_TIME_SCALE}")

function(_orvo_test_entries name environment)
  get_property(shards GLOBAL PROPERTY ORVO_TEST_SHARDS_${name})
  get_property(each_case GLOBAL PROPERTY ORVO_TEST_EACH_CASE_${name})
  if(ORVO_TEST_EACH_CASE)
    set(each_case TRUE)
  endif()
  if(NOT shards)
    set(shards 1)
  endif()
  set(apart)
  set(include_lines)
  set(labels road slow)
  if(each_case)
    list(APPEND labels unit)
  endif()
  foreach(label ${labels})
    string(TOUPPER ${label} key)
    get_property(patterns GLOBAL PROPERTY ORVO_TEST_${key}_${name})
    if(label STREQUAL "unit")
      # Every case the others leave.
      set(patterns "*")
      if(apart)
        string(REPLACE ";" ":" others "${apart}")
        set(patterns "*-${others}")
      endif()
    elseif(NOT patterns)
      continue()
    else()
      list(APPEND apart ${patterns})
    endif()
    string(REPLACE ";" ":" filter "${patterns}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT ${ORVO_TEST_DISCOVERY_TIMEOUT} TEST_FILTER ${filter}
      TEST_LIST ${name}_${key}_CASES PROPERTIES TIMEOUT ${ORVO_TEST_CASE_TIMEOUT} LABELS ${label})
    # The environment goes on once the cases are discovered: passed with the discovery's own
    # properties, a list of variables is written out word by word and only its first reaches
    # the tests.
    string(APPEND include_lines
      "foreach(test IN LISTS ${name}_${key}_CASES)\n"
      "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"${environment}\")\n"
      # Tests that play a whole match between real game programs, many games side by side, or the
      # tour of the screens with its pictures, take minutes under the sanitizers; they start first,
      # so that a parallel run does not end waiting for them (CTest takes the costs it measured
      # instead once it has run the tests).
      "  if(test MATCHES \"PlaysAMatch|InEveryState|ScreenTour\\\\.\")\n"
      "    set_tests_properties(\"\${test}\" PROPERTIES TIMEOUT ${ORVO_TEST_LONG_TIMEOUT} COST 1000)\n")
    # The other sessions of a game program of their own each take one to six minutes under the
    # sanitizers on a loaded machine; started after those above and before the unit programs,
    # none of them is left to run alone at the end.
    if(NOT label STREQUAL "unit")
      string(APPEND include_lines
        "  else()\n"
        "    set_tests_properties(\"\${test}\" PROPERTIES COST 500)\n")
    endif()
    string(APPEND include_lines
      "  endif()\n"
      "endforeach()\n")
  endforeach()
  if(include_lines)
    set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
    file(WRITE ${environment_file} "${include_lines}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
  endif()
  if(each_case)
    return()
  endif()
  set(arguments --gtest_brief=1)
  if(apart)
    string(REPLACE ";" ":" filter "${apart}")
    list(APPEND arguments --gtest_filter=-${filter})
  endif()
  foreach(index RANGE 1 ${shards})
    set(test ${name})
    set(test_environment ${environment})
    if(shards GREATER 1)
      set(test ${name}/${index}-of-${shards})
      math(EXPR shard "${index} - 1")
      list(APPEND test_environment GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${shard})
    endif()
    add_test(NAME ${test} COMMAND ${name} ${arguments})
    set_tests_properties(${test} PROPERTIES LABELS unit TIMEOUT ${ORVO_TEST_PROGRAM_TIMEOUT}
      ENVIRONMENT "${test_environment}")
    if(shards GREATER 1)
      set_tests_properties(${test} PROPERTIES COST 100)  # a long program: started early
    endif()
  endforeach()
endfunction()

function(_orvo_module_benchmarks deliverable root_rel folder bench_link)
  if(NOT ORVO_BENCH)
    return()
  endif()
  set(dir ${CMAKE_SOURCE_DIR}/bench/${root_rel}/${folder})
  file(GLOB benches CONFIGURE_DEPENDS ${dir}/*_bench.cpp)
  get_property(test_link GLOBAL PROPERTY ORVO_${deliverable}_TEST_LINK)
  foreach(src ${benches})
    get_filename_component(name ${src} NAME_WE)
    # A benchmark runs in a home of its own, as a test program does.
    add_executable(${name} ${src} ${CMAKE_SOURCE_DIR}/tests/support/TestHome.cpp)
    target_link_libraries(${name} PRIVATE ${deliverable} ${test_link} ${bench_link} orvo_bench_main)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/bench)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    add_dependencies(orvo_benchmarks ${name})
    # `ctest -L bench` (the bench test preset) runs each benchmark once, briefly: that it runs,
    # not what it measures.
    add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.01)
    set_tests_properties(${name} PROPERTIES LABELS bench TIMEOUT 600
      ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ORVO_UDP_PORT=0")
  endforeach()
endfunction()

# The test program of a module, for extra dependencies and definitions (empty when the module
# has no tests).
function(orvo_module_tests out deliverable folder)
  _orvo_target_suffix(suffix ${folder})
  get_property(name GLOBAL PROPERTY ORVO_TESTS_OF_${deliverable}${suffix})
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# A loadable module made from one folder, with hidden symbols except what it exports itself.
function(orvo_plugin name)
  cmake_parse_arguments(ARG "" "ROOT;OUTPUT_NAME;OUTPUT_DIR" "LINK" ${ARGN})
  get_filename_component(root "${ARG_ROOT}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  _orvo_sources(srcs ${root})
  add_library(${name} MODULE ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  set_target_properties(${name} PROPERTIES PREFIX "")
  if(ARG_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  if(ARG_OUTPUT_DIR)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR})
  endif()
  file(RELATIVE_PATH root_rel ${CMAKE_SOURCE_DIR} ${root})
  set_property(GLOBAL APPEND PROPERTY ORVO_WHOLE_FOLDERS ${root_rel})
endfunction()

# A program made from one folder.
function(orvo_program name)
  cmake_parse_arguments(ARG "" "ROOT;OUTPUT_DIR" "LINK" ${ARGN})
  get_filename_component(root "${ARG_ROOT}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  _orvo_sources(srcs ${root})
  add_executable(${name} ${srcs})
  _orvo_sanitizer_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  if(ARG_OUTPUT_DIR)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR})
  endif()
  file(RELATIVE_PATH root_rel ${CMAKE_SOURCE_DIR} ${root})
  set_property(GLOBAL APPEND PROPERTY ORVO_WHOLE_FOLDERS ${root_rel})
endfunction()

# Every folder with sources below a deliverable's root must be a declared module (or a plug-in
# or program folder), so that nothing is silently left out of the build.
function(orvo_check_modules)
  get_property(roots GLOBAL PROPERTY ORVO_ROOTS)
  list(REMOVE_DUPLICATES roots)
  get_property(whole GLOBAL PROPERTY ORVO_WHOLE_FOLDERS)
  set(check_dir ${CMAKE_BINARY_DIR}/module-checks)
  foreach(root_rel ${roots})
    get_property(modules GLOBAL PROPERTY ORVO_MODULES_${root_rel})
    file(CONFIGURE OUTPUT ${check_dir}/${root_rel}.modules CONTENT "${modules}" @ONLY)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${root_rel}/*.cpp ${CMAKE_SOURCE_DIR}/${root_rel}/*.c)
    foreach(file ${files})
      get_filename_component(file_dir ${file} DIRECTORY)
      file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/${root_rel} ${file_dir})
      if(folder STREQUAL "")
        set(folder ".")
      endif()
      file(RELATIVE_PATH repo_folder ${CMAKE_SOURCE_DIR} ${file_dir})
      if(NOT folder IN_LIST modules AND NOT repo_folder IN_LIST whole)
        message(FATAL_ERROR "${root_rel}/${folder} holds sources but is not a declared module: "
                            "add an orvo_module line for it")
      endif()
    endforeach()
    # Tests and benchmarks mirror the modules; one in a folder without a module would never run.
    # (The test tree's own plug-in folders are declared with the tests.)
    set(trees bench)
    if(ORVO_TESTS)
      list(APPEND trees tests)
    endif()
    foreach(tree ${trees})
      file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${tree}/${root_rel}/*.cpp)
      foreach(file ${files})
        get_filename_component(file_dir ${file} DIRECTORY)
        file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/${tree}/${root_rel} ${file_dir})
        if(folder STREQUAL "")
          set(folder ".")
        endif()
        file(RELATIVE_PATH repo_folder ${CMAKE_SOURCE_DIR} ${file_dir})
        if(NOT folder IN_LIST modules AND NOT repo_folder IN_LIST whole)
          message(FATAL_ERROR "${tree}/${root_rel}/${folder} holds sources but ${root_rel}/${folder} is no "
                              "module: ${tree} mirror the module folders")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
