# The include check of the build (cmake/OrvoCheckModule.cmake) on the build's own modules: each
# case gives one module, as the build describes it, a file with one include, and whether the
# check passes it or with what it refuses it. A lower module that includes a higher one, the
# kernel's and the game's common folders included, fails the build.
# Run as: cmake -DCHECK_SCRIPT=<OrvoCheckModule.cmake> -DCHECKS_DIR=<build>/module-checks
#               -DWORK_DIR=<empty folder> -P this file
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

set(failures "")
# The module's object library (its description is <name>.cmake), the include, PASS or the text
# the refusal holds. The include is a quoted path, or, spelled whole, one in angle brackets or from
# a macro.
function(check_case objects include expect)
  set(description ${CHECKS_DIR}/${objects}.cmake)
  if(NOT EXISTS ${description})
    set(failures "${failures}no module description ${description}\n" PARENT_SCOPE)
    return()
  endif()
  include(${description})
  set(source ${WORK_DIR}/Breach.cpp)
  set(list_file ${WORK_DIR}/list.cmake)
  if(include MATCHES "^(<|#)")
    file(WRITE ${source} "${include}\n")
  else()
    file(WRITE ${source} "#include \"${include}\"\n")
  endif()
  file(WRITE ${list_file}
    "set(MODULE \"${MODULE}\")\nset(ROOT \"${ROOT}\")\nset(ROOT_DIR \"${ROOT_DIR}\")\n"
    "set(FILES \"${source}\")\nset(ALLOWED \"${ALLOWED}\")\n")
  file(REMOVE ${WORK_DIR}/stamp)
  execute_process(COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DKNOWN_FILE=${CHECKS_DIR}/${ROOT}.modules
                          -DSTAMP=${WORK_DIR}/stamp -P ${CHECK_SCRIPT}
                  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)
  if(expect STREQUAL "PASS")
    if(NOT result EQUAL 0 OR NOT EXISTS ${WORK_DIR}/stamp)
      set(failures "${failures}${ROOT}/${MODULE} including ${include} was refused:\n${output}\n" PARENT_SCOPE)
    endif()
  elseif(result EQUAL 0 OR NOT output MATCHES "${expect}")
    set(failures "${failures}${ROOT}/${MODULE} including ${include} was not refused with '${expect}':\n${output}\n"
        PARENT_SCOPE)
  endif()
endfunction()

# The kernel: its base below the framework, the framework below its UI.
check_case(orvo_kernel_common_objects "kernel/system.h" "reaches module kernel, which common does not depend on")
check_case(orvo_kernel_common_objects "kernel/Console.h" "reaches module kernel, which common does not depend on")
check_case(orvo_kernel_common_objects "kernel/OrvoGLExt/OrvoGLBridge.h"
           "reaches module kernel/OrvoGLExt, which common does not depend on")
check_case(orvo_kernel_common_objects "common/LinkList.h" PASS)
check_case(orvo_kernel_kernel_objects "common/Utility.h" PASS)
check_case(orvo_kernel_kernel_objects "kernel/OrvoGLExt/OrvoGLBridge.h" PASS)
check_case(orvo_kernel_kernel_objects "ui/uibase.h" "reaches module ui, which kernel does not depend on")

# The game: its helpers below the client core, the core below the match stage and the stage
# below the actors, the modes near the top, the root's advertising system above the core.
check_case(GameSystem_common_objects "system/GameClient.h" "reaches module system, which common does not depend on")
check_case(GameSystem_common_objects "system/ListnPool.h" "reaches module system, which common does not depend on")
check_case(GameSystem_system_objects "common/CountedBuffer.h" PASS)
check_case(GameSystem_system_objects "match/MatchMode.h" "reaches module match, which system does not depend on")
check_case(GameSystem_match_objects "system/GameClient.h" PASS)
check_case(GameSystem_system_objects "modes/GameMode.h" "reaches module modes, which system does not depend on")
check_case(GameSystem_system_objects "actor/Actor.h" "reaches module actor, which system does not depend on")
check_case(GameSystem_system_objects "AdvertisementSystem.h" "reaches module \\., which system does not depend on")
check_case(GameSystem_modes_objects "match/MatchMode.h" PASS)
check_case(GameSystem_modes_objects "actor/Actor.h" PASS)
check_case(GameSystem_modes_objects "hud/HudBuilder.h" "reaches module hud, which modes does not depend on")
check_case(GameSystem_hud_objects "modes/GameMode.h" PASS)

# The out-of-match GUI's folders are one module above the client core: the passages reach
# every folder of it, the core none.
check_case(GameSystem_loading_objects "gui/lobby/StageRoom.h" PASS)
check_case(GameSystem_system_objects "gui/shared/GuiWidgets.h"
           "reaches module gui/shared, which system does not depend on")

# The screen families meet only through gui/shared, whichever way the include is spelt.
check_case(GameSystem_gui_items_objects "gui/menu/StageMenu.h" "reaches module gui/menu, which gui/items does not depend on")
check_case(GameSystem_gui_items_objects "#include <gui/menu/StageMenu.h>"
           "reaches module gui/menu, which gui/items does not depend on")
check_case(GameSystem_gui_items_objects "#define H \"gui/menu/StageMenu.h\"\n#include H"
           "takes its header from a macro")
check_case(GameSystem_gui_items_objects "#include <gui/shared/GuiWidgets.h>" PASS)

if(failures)
  message(FATAL_ERROR "the include check let through or refused the wrong includes:\n${failures}")
endif()
message(STATUS "the include check held the build's layers")
