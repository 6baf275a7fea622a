# Runs one fuzz target as a test: for SECONDS (ORVO_FUZZ_SECONDS in the environment, 20 by
# default) on a fresh copy of its seeds (and the system files its seed list names), in WORK,
# with a HOME, every XDG folder and a TMPDIR of its own, which it must all leave empty: a fuzz
# target never reads or writes a player's files.
#   cmake -DFUZZER=<program> -DSEEDS=<seed folder> -DWORK=<folder> [-DSUPPRESSIONS=<file>] -P OrvoRunFuzzer.cmake
set(seconds 20)
if(DEFINED ENV{ORVO_FUZZ_SECONDS})
  set(seconds $ENV{ORVO_FUZZ_SECONDS})
endif()
file(REMOVE_RECURSE ${WORK})
# The folders of its own, by the variable that names each.
set(homes HOME=home XDG_CONFIG_HOME=config XDG_DATA_HOME=data XDG_STATE_HOME=state XDG_CACHE_HOME=cache
          XDG_RUNTIME_DIR=run TMPDIR=tmp)
file(MAKE_DIRECTORY ${WORK}/corpus)
foreach(pair ${homes})
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 variable)
  list(GET pair 1 folder)
  file(MAKE_DIRECTORY ${WORK}/${folder})
  set(ENV{${variable}} ${WORK}/${folder})
endforeach()
file(CHMOD ${WORK}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
unset(ENV{XDG_PICTURES_DIR})
if(IS_DIRECTORY ${SEEDS})
  file(GLOB seeds ${SEEDS}/*)
  if(seeds)
    file(COPY ${seeds} DESTINATION ${WORK}/corpus)
  endif()
endif()
# A target whose seeds are large files of the system (a font) lists them beside its folder.
if(EXISTS ${SEEDS}.system)
  file(STRINGS ${SEEDS}.system extra)
  foreach(path ${extra})
    if(EXISTS ${path})
      file(COPY ${path} DESTINATION ${WORK}/corpus)
    endif()
  endforeach()
endif()
if(SUPPRESSIONS AND NOT DEFINED ENV{LSAN_OPTIONS})
  set(ENV{LSAN_OPTIONS} "suppressions=${SUPPRESSIONS}:print_suppressions=0")
endif()
execute_process(COMMAND ${FUZZER} -max_total_time=${seconds} -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
                        -artifact_prefix=${WORK}/ ${WORK}/corpus
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} found a fault (status ${status}); what it found is in ${WORK}")
endif()
foreach(pair ${homes})
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 variable)
  list(GET pair 1 folder)
  file(GLOB left LIST_DIRECTORIES true ${WORK}/${folder}/*)  # hidden files too
  if(left)
    message(FATAL_ERROR "${FUZZER} left files in its ${variable}: ${left}")
  endif()
endforeach()
