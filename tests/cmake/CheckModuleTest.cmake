# The include check of the build (cmake/OrvoCheckModule.cmake) run on a small root of four
# modules: a at the bottom, b on a, b/inner, which b does not depend on, and the root folder's
# own module (".") on b. Each case is one include in one file; the check must pass or fail as
# the case says.
# Run as: cmake -DCHECK_SCRIPT=<OrvoCheckModule.cmake> -DWORK_DIR=<empty folder> -P this file
cmake_minimum_required(VERSION 3.25)
set(root ${WORK_DIR}/root)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${root}/a ${root}/b/inner ${root}/other)
file(WRITE ${root}/a/A.h "")
file(WRITE ${root}/b/B.h "")
file(WRITE ${root}/b/inner/I.h "")
file(WRITE ${root}/other/X.h "")
file(WRITE ${root}/R.h "")
file(WRITE ${WORK_DIR}/known "a;b;b/inner;.")

set(failures "")
# module, allowed folders, file (below the root), include, PASS or the text the refusal holds. The
# include is a quoted path, or, spelled whole, an include in angle brackets or one from a macro.
function(check_case module allowed source include expect)
  set(list_file ${WORK_DIR}/list.cmake)
  if(include MATCHES "^(<|#)")
    file(WRITE ${root}/${source} "${include}\n")
  else()
    file(WRITE ${root}/${source} "#include \"${include}\"\n")
  endif()
  file(WRITE ${list_file}
    "set(MODULE \"${module}\")\nset(ROOT \"root\")\nset(ROOT_DIR \"${root}\")\n"
    "set(FILES \"${root}/${source}\")\nset(ALLOWED \"${allowed}\")\n")
  file(REMOVE ${WORK_DIR}/stamp)
  execute_process(COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DKNOWN_FILE=${WORK_DIR}/known
                          -DSTAMP=${WORK_DIR}/stamp -P ${CHECK_SCRIPT}
                  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)
  file(REMOVE ${root}/${source})
  if(expect STREQUAL "PASS")
    if(NOT result EQUAL 0 OR NOT EXISTS ${WORK_DIR}/stamp)
      set(failures "${failures}${source} including ${include} was refused:\n${output}\n" PARENT_SCOPE)
    endif()
  elseif(result EQUAL 0 OR NOT output MATCHES "${expect}")
    set(failures "${failures}${source} including ${include} was not refused with '${expect}':\n${output}\n"
        PARENT_SCOPE)
  endif()
endfunction()

check_case(b "b;a" b/b.cpp "a/A.h" PASS)
check_case(b "b;a" b/b.cpp "B.h" PASS)
check_case(b "b;a" b/b.cpp "platform/Report.h" PASS)
check_case(a "a" a/a.cpp "b/B.h" "reaches module b, which a does not depend on")
check_case(a "a" a/a.cpp "../b/B.h" "climbs out of its folder")
check_case(a "a" a/a.cpp "../other/X.h" "climbs out of its folder")
check_case(b "b;a" b/b.cpp "../../outside/Y.h" "climbs out of its folder")
# Found beside the including file: b/inner, which b does not depend on.
check_case(b "b;a" b/b.cpp "inner/I.h" "reaches module b/inner, which b does not depend on")
check_case(b "b;a" b/b.cpp "b/inner/I.h" "reaches module b/inner, which b does not depend on")
# A header of the root folder is the root module's, above b; a bare name the root does not hold
# is another library's.
check_case(b "b;a" b/b.cpp "R.h" "reaches module \\., which b does not depend on")
check_case(a "a" a/a.cpp "R.h" "reaches module \\., which a does not depend on")
check_case(. ".;b;a" r.cpp "R.h" PASS)
check_case(. ".;b;a" r.cpp "b/B.h" PASS)
check_case(b "b;a" b/b.cpp "Elsewhere.h" PASS)
# Angle brackets name the root's headers as quotes do, but are not looked for beside the file.
check_case(a "a" a/a.cpp "#include <b/B.h>" "reaches module b, which a does not depend on")
check_case(b "b;a" b/b.cpp "#include <a/A.h>" PASS)
check_case(b "b;a" b/b.cpp "#include <inner/I.h>" PASS)
check_case(a "a" a/a.cpp "#include <../b/B.h>" "climbs out of its folder")
check_case(a "a" a/a.cpp "#include <b/NotHere.h>" PASS)
check_case(a "a" a/a.cpp "#include <vector>" PASS)
# A header computed by a macro could be any; FreeType's header macros are how its headers go.
check_case(a "a" a/a.cpp "#define H \"b/B.h\"\n#include H" "takes its header from a macro")
check_case(a "a" a/a.cpp "#  include   H" "takes its header from a macro")
check_case(a "a" a/a.cpp "#include FT_FREETYPE_H" PASS)

if(failures)
  message(FATAL_ERROR "the include check let through or refused the wrong includes:\n${failures}")
endif()
message(STATUS "the include check passed its cases")
