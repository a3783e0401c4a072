// ykt-xls-reader: reads the sheet of one .xls or .xlsx workbook and prints it as JSON on standard
// output. The program runs it for every workbook the user picks, so that a fault of the
// spreadsheet library on a damaged file ends this helper rather than the program.
#include "logic/import/XlsReader.h"

int main(int argc, char **argv) { return XlsReader::helperMain(argc, argv); }
