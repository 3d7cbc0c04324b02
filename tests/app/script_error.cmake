# A malformed script line stops the run with a non-zero exit and names the line.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/s.txt "wait 0.1\n\njump 3\n")
execute_process(COMMAND ${PEMMORA} --headless --data-dir ${WORK}/data --script ${WORK}/s.txt
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "a bad script exited with 0")
endif()
string(FIND "${err}" "s.txt:3: unknown command 'jump'" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the error does not name the line: ${err}")
endif()
