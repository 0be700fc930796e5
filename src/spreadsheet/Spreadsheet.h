#pragma once

// The spreadsheet engine as the job and the worksheet passes use it: the
// application, its workbooks, their sheets and cells.

#include "spreadsheet/Application.h"
#include "spreadsheet/model/Workbook.h"
