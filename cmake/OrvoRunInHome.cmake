# Runs a program as a test in a home of its own: HOME, every XDG folder and TMPDIR point into
# HOME_DIR, made anew for the run and removed after it, so that a program of the build (which
# cannot link the test programs' home, tests/support/TestHome.cpp) never reads or writes the
# player's options, replays or logs. The program's output is the test's; a status other than 0
# fails it.
#   cmake -DHOME_DIR=<folder> -P OrvoRunInHome.cmake -- <program> [arguments...]
if(NOT HOME_DIR)
  message(FATAL_ERROR "OrvoRunInHome: no HOME_DIR")
endif()
set(command)
set(taking OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 0 ${last})
  if(taking)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(taking ON)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "OrvoRunInHome: no program after --")
endif()
file(REMOVE_RECURSE ${HOME_DIR})
foreach(pair HOME=home XDG_CONFIG_HOME=config XDG_DATA_HOME=data XDG_STATE_HOME=state XDG_CACHE_HOME=cache
             XDG_RUNTIME_DIR=run TMPDIR=tmp)
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 variable)
  list(GET pair 1 folder)
  file(MAKE_DIRECTORY ${HOME_DIR}/${folder})
  set(ENV{${variable}} ${HOME_DIR}/${folder})
endforeach()
file(CHMOD ${HOME_DIR}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
unset(ENV{XDG_PICTURES_DIR})
execute_process(COMMAND ${command} RESULT_VARIABLE status)
file(REMOVE_RECURSE ${HOME_DIR})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${command} ended with ${status}")
endif()
