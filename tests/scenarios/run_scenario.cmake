# Runs one scenario script through the real program on a fresh data folder. Scripts named
# dev_*.th play a development run (--dev).
#   cmake -DPROGRAM=... -DSCRIPT=... -DDATA=... -P run_scenario.cmake
file(REMOVE_RECURSE "${DATA}")
set(extra)
get_filename_component(script_name "${SCRIPT}" NAME)
if(script_name MATCHES "^dev_")
  list(APPEND extra --dev)
endif()
execute_process(COMMAND "${PROGRAM}" --headless --script "${SCRIPT}" --seed 7 --data-dir "${DATA}" --offline ${extra}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "scenario ${SCRIPT} ended with ${result}")
endif()
