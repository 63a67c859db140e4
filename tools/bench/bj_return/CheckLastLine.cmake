# Runs PROGRAM with ROUNDS (and OPTIONS) and checks its exit code and the form of its
# last line.
execute_process(COMMAND ${PROGRAM} ${ROUNDS} ${OPTIONS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}${err}")
endif()
string(STRIP "${out}" out)
string(REGEX REPLACE "^.*\n" "" last "${out}")
if(NOT last MATCHES "^return=[0-9]\\.[0-9][0-9][0-9][0-9][0-9][0-9] stderr=0\\.[0-9][0-9][0-9][0-9][0-9][0-9] rounds=${ROUNDS}$")
  message(FATAL_ERROR "last line: '${last}'")
endif()
message(STATUS "${last}")
