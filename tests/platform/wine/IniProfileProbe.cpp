// Reads values through GetPrivateProfileStringW, the way Windows programs read INI files.
//
//   ini_profile_probe QUERIES
//
// QUERIES is a UTF-8 file of lines "file<TAB>section<TAB>key". For each line one line is
// printed: the value with every character outside printable ASCII written as \uXXXX, or
// <missing> when the key is absent.
#include <cstdio>
#include <string>
#include <windows.h>

namespace {

std::wstring widen(const std::string& text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), n);
    return wide;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2)
        return 2;
    FILE* queries = _wfopen(argv[1], L"rb");
    if (!queries)
        return 3;
    std::string line;
    for (int c; (c = std::fgetc(queries)) != EOF; line.clear()) {
        for (; c != EOF && c != '\n'; c = std::fgetc(queries))
            line += char(c);
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos)
            return 4;
        const std::wstring file = widen(line.substr(0, tab1));
        const std::wstring section = widen(line.substr(tab1 + 1, tab2 - tab1 - 1));
        const std::wstring key = widen(line.substr(tab2 + 1));
        static wchar_t value[65536];
        const DWORD n = GetPrivateProfileStringW(section.c_str(), key.c_str(), L"\x1", value,
                                                 DWORD(std::size(value)), file.c_str());
        if (n == 1 && value[0] == L'\x1') {
            std::printf("<missing>\n");
            continue;
        }
        for (DWORD i = 0; i < n; ++i) {
            if (value[i] >= 32 && value[i] < 127 && value[i] != L'\\')
                std::printf("%c", char(value[i]));
            else
                std::printf("\\u%04x", unsigned(value[i]));
        }
        std::printf("\n");
    }
    return 0;
}
