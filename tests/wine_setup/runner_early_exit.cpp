// A program that ends before its main runs: it imports a DLL that is not on
// its search path, so Wine's loader refuses it and prints why on its error
// channel. The runner must report that instead of an empty failure.
extern "C" __declspec(dllimport) int RunnerAbsent();

int main()
{
    return RunnerAbsent();
}
