# Runs one scenario script through the real program on a fresh data folder.
#   cmake -DPROGRAM=... -DSCRIPT=... -DDATA=... -P run_scenario.cmake
file(REMOVE_RECURSE "${DATA}")
execute_process(COMMAND "${PROGRAM}" --headless --script "${SCRIPT}" --seed 7 --data-dir "${DATA}" --offline
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "scenario ${SCRIPT} ended with ${result}")
endif()
