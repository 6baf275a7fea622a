cmake_policy(SET CMP0057 NEW)
# Build step of one module: every include that names a header of a module of the same root must
# name the module itself or one it depends on (directly or through others). A quoted include is
# looked for beside the including file first, so one found there names the folder it lies in; an
# include in angle brackets is looked for on the include path only, so it names a header of the
# root when the root holds that file (a system header of the same first folder does not). One that
# climbs with ".." could reach any folder, another library's included, and is refused, in either
# form. An include whose header a macro computes could name anything, so only FreeType's own
# header macros (FT_..._H, the way its headers are meant to be included) pass. A bare file name
# that is a header of the root folder names the root's own module ("."), when the root declares
# one: that module is no less a module than the folders beside it.
# Inputs: LIST (the module's generated description), KNOWN_FILE (the root's module folders),
# STAMP (written when the check passes).
include(${LIST})
file(READ ${KNOWN_FILE} known)
set(errors "")
foreach(file ${FILES})
  get_filename_component(file_dir ${file} DIRECTORY)
  file(RELATIVE_PATH dir_rel ${ROOT_DIR} ${file_dir})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(path "${CMAKE_MATCH_1}")
      set(quoted TRUE)
      set(form "\"${path}\"")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
      set(path "${CMAKE_MATCH_1}")
      set(quoted FALSE)
      set(form "<${path}>")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*([A-Za-z_][A-Za-z0-9_]*)")
      if(NOT CMAKE_MATCH_1 MATCHES "^FT_[A-Z0-9_]+_H$")
        string(APPEND errors "  ${file}: #include ${CMAKE_MATCH_1} takes its header from a macro; include a "
                             "header by its path below its library's root\n")
      endif()
      continue()
    else()
      continue()
    endif()
    if(path MATCHES "(^|/)\\.\\.(/|$)")
      string(APPEND errors "  ${file}: #include ${form} climbs out of its folder; include a header by its "
                           "path below its library's root\n")
      continue()
    endif()
    if(quoted AND NOT dir_rel STREQUAL "" AND EXISTS "${file_dir}/${path}")
      set(path "${dir_rel}/${path}")
    elseif(NOT quoted AND NOT EXISTS "${ROOT_DIR}/${path}")
      # Another library's header (<net/if.h> is the system's, not the game's net module).
      continue()
    endif()
    # The module an include names: the longest declared folder that starts its path.
    set(target "")
    foreach(folder ${known})
      if(NOT folder STREQUAL "." AND path MATCHES "^${folder}/[^/]+$")
        set(target ${folder})
      elseif(NOT folder STREQUAL "." AND path MATCHES "^${folder}/" AND target STREQUAL "")
        set(target ${folder})
      endif()
    endforeach()
    if(target STREQUAL "" AND "." IN_LIST known AND NOT path MATCHES "/" AND EXISTS "${ROOT_DIR}/${path}")
      set(target ".")
    endif()
    if(target STREQUAL "" OR target IN_LIST ALLOWED)
      continue()
    endif()
    string(APPEND errors "  ${file}: #include ${form} reaches module ${target}, which ${MODULE} does not depend on\n")
  endforeach()
endforeach()
if(errors)
  message(FATAL_ERROR "module ${ROOT}/${MODULE} includes outside its declared dependencies:\n${errors}"
                      "Declare the dependency (if it makes no cycle) or move the shared declaration down.")
endif()
file(WRITE ${STAMP} "")
