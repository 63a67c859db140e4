cmake_minimum_required(VERSION 3.25)
# Configures the scratch project with CASE and checks the outcome: EXPECT is "pass" or
# a text the failed configure must print.
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SCRATCH} -B ${WORK}/${CASE} -DCASE=${CASE} -DCASINO_CMAKE=${CASINO_CMAKE}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(EXPECT STREQUAL "pass")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "case ${CASE} should configure:\n${out}\n${err}")
  endif()
else()
  if(result EQUAL 0)
    message(FATAL_ERROR "case ${CASE} configured, but the guard should have refused it")
  endif()
  string(REPLACE "\n" " " flat "${err}")
  string(REGEX REPLACE " +" " " flat "${flat}")
  string(FIND "${flat}" "${EXPECT}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "case ${CASE} failed without \"${EXPECT}\":\n${err}")
  endif()
endif()
