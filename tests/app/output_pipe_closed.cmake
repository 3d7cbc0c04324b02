# A run whose output goes to a pipe nobody reads any more (pemmora ... | head after head has
# quit) ends as it would otherwise, not killed by SIGPIPE at its first log line.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/s.txt "wait 0.1\nquit\n")
# The pipe's reader has exited before the game starts, so every write to it fails.
execute_process(
  COMMAND bash -c "exec 3> >(:); wait $!; \"$0\" --headless --data-dir \"$1\" --script \"$2\" >&3 2>&3"
          ${PEMMORA} ${WORK}/data ${WORK}/s.txt
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pemmora with its output pipe closed exited with ${rc} (141: killed by SIGPIPE)")
endif()
