# cmake -DFOLDER=<test-dossiers> -DOWNER=<test program> -P EmptyTestDossiers.cmake
# Empties the folder of the tests' empty dossiers after a test program was
# linked. Test programs are linked side by side: each moves the folder aside
# under a name of its own before removing it, so that two of them never
# remove the same files (a removal that finds a file already gone fails).
set(aside "${FOLDER}.${OWNER}.old")
file(REMOVE_RECURSE "${aside}")
if(EXISTS "${FOLDER}")
  file(RENAME "${FOLDER}" "${aside}" RESULT moved)
  file(REMOVE_RECURSE "${aside}")
endif()
