/*
 * Sets up the platform, then runs the program on standard input and output, returning its status.
 */
#include <cstdio>

#include "run/main_run.h"
#include "run/platform_setup.h"
#include "run/stdio_console.h"
#include "run/stdio_folder.h"

int main() {
  quill::PreparePlatform({});
  quill::StdioConsole console(stdin, stdout);
  quill::StdioFolder folder;
  return quill::MAIN(console, folder, quill::WriteDiagnostic);
}
