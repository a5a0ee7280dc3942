// Sets who may do what with keys of the current user's registry, for the
// fault tests under Wine (reg.exe cannot change a key's access rights).
//
//   keyrights read-only|full-access <key below HKEY_CURRENT_USER>...
//
// read-only leaves everyone, the user included, only reading; full-access
// gives it all back. Ends with status 0 when every key was changed.
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t *argv[])
{
    if (argc < 3 || (std::wcscmp(argv[1], L"read-only") != 0 && std::wcscmp(argv[1], L"full-access") != 0)) {
        std::fputs("usage: keyrights read-only|full-access <key>...\n", stderr);
        return 2;
    }
    const wchar_t *sddl = std::wcscmp(argv[1], L"read-only") == 0 ? L"D:P(A;OICI;KR;;;WD)" : L"D:P(A;OICI;KA;;;WD)";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr))
        return 1;
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        HKEY key = nullptr;
        LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, argv[i], 0, READ_CONTROL | WRITE_DAC, &key);
        if (result == ERROR_SUCCESS) {
            result = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor);
            RegCloseKey(key);
        }
        if (result != ERROR_SUCCESS) {
            std::fprintf(stderr, "keyrights: %ls: error %ld\n", argv[i], result);
            status = 1;
        }
    }
    LocalFree(descriptor);
    return status;
}
