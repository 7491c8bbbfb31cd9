// A DLL that the early-failure probe imports but cannot find at run time.
extern "C" __declspec(dllexport) int RunnerAbsent()
{
    return 1;
}
