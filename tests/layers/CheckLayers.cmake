# Fails when a source file under src/ includes a header of a folder its own
# folder may not depend on. The table is the architecture: each folder names
# the folders it may include from (its own is always allowed), so every
# dependency points one way and a new one has to be added here on purpose.
#
#   cmake -DSOURCE_DIR=<src folder> -P CheckLayers.cmake

cmake_minimum_required(VERSION 3.20)

set(allowed_core_text "")
set(allowed_core "core/text")
set(allowed_spreadsheet_numfmt "core/text")
set(allowed_spreadsheet_io "core;core/text")
set(allowed_spreadsheet_model "spreadsheet/numfmt;spreadsheet/io;core;core/text")
set(allowed_spreadsheet_libreoffice "spreadsheet/io;core;core/text")
set(allowed_spreadsheet_formats
    "spreadsheet/libreoffice;spreadsheet/model;spreadsheet/numfmt;spreadsheet/io;core;core/text")
set(allowed_spreadsheet "spreadsheet/formats;spreadsheet/libreoffice;spreadsheet/model;spreadsheet/numfmt;spreadsheet/io;core;core/text")
set(allowed_extract "spreadsheet;spreadsheet/model;spreadsheet/numfmt;spreadsheet/io;core;core/text")
set(allowed_filelist "core;core/text")
set(allowed_job "extract;spreadsheet;spreadsheet/model;spreadsheet/numfmt;spreadsheet/io;core;core/text")
set(allowed_app "job;filelist;extract;spreadsheet;spreadsheet/model;spreadsheet/numfmt;spreadsheet/io;core;core/text")
set(allowed_cli "job;filelist;extract;spreadsheet;spreadsheet/model;spreadsheet/numfmt;spreadsheet/io;core;core/text")
set(layers core/text core spreadsheet/numfmt spreadsheet/io spreadsheet/model
    spreadsheet/libreoffice spreadsheet/formats spreadsheet extract filelist job app cli)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR names the src folder to check")
endif()

# The folder (one of the layers) that holds a path relative to src/: the
# longest layer that is a prefix of it.
function(layer_of relative out)
  set(best "")
  foreach(layer IN LISTS layers)
    string(LENGTH "${layer}/" length)
    string(SUBSTRING "${relative}" 0 ${length} head)
    if(head STREQUAL "${layer}/")
      string(LENGTH "${best}" best_length)
      string(LENGTH "${layer}" layer_length)
      if(layer_length GREATER best_length)
        set(best "${layer}")
      endif()
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
set(faults "")
set(checked 0)
foreach(source IN LISTS sources)
  layer_of("${source}" own)
  if(own STREQUAL "")
    string(APPEND faults "\n  ${source}: lies in no known folder")
    continue()
  endif()
  string(REPLACE "/" "_" key "${own}")
  set(allowed "${own};${allowed_${key}}")
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
    if(NOT header MATCHES "/")
      continue()  # generated headers and same-folder includes
    endif()
    layer_of("${header}" target)
    if(target STREQUAL "")
      continue()  # not one of ours
    endif()
    list(FIND allowed "${target}" found)
    if(found EQUAL -1)
      string(APPEND faults "\n  ${source} includes ${header}: ${own} may not depend on ${target}")
    endif()
  endforeach()
  math(EXPR checked "${checked} + 1")
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no sources found under ${SOURCE_DIR}")
endif()
if(faults)
  message(FATAL_ERROR "includes against the layering:${faults}")
endif()
message(STATUS "${checked} sources keep to the layering")
