#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The command-line arguments a page's query string stands for, so that the page takes the same
// options as the program: "?bot=1&level=2&seed=7" gives {"--bot", "--level=2", "--seed=7"}.
// Only options that mean something in a browser are taken (no files, folders or servers); any
// other key, and a flag whose value is neither 1/true/empty nor 0/false, is logged and left out.
// Values are percent-decoded ('+' is a space); the parser checks them as it checks the command
// line.
std::vector<std::string> UrlArguments(std::string_view query);

}  // namespace app
