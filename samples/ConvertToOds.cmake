# Converts SOURCE into an .ods in OUTDIR with LibreOffice, using a private
# profile so that a running LibreOffice of the user is left alone. A failed
# conversion only leaves the sample out; it never fails the build.
execute_process(
  COMMAND ${SOFFICE} -env:UserInstallation=file://${PROFILE} --headless --norestore
          --convert-to ods --outdir ${OUTDIR} ${SOURCE}
  RESULT_VARIABLE result
  OUTPUT_QUIET ERROR_QUIET
  TIMEOUT 180)
get_filename_component(base ${SOURCE} NAME_WE)
if(NOT result EQUAL 0 OR NOT EXISTS ${OUTDIR}/${base}.ods)
  message(STATUS "LibreOffice could not convert ${SOURCE}; the .ods sample is left out")
endif()
file(TOUCH ${STAMP})
