// Built for the Pentium Pro, GCC compiles these to fucomip and cmov: code the
// instruction check must reject. Built for the 486, it must accept them.
extern "C" __declspec(dllexport) int IsZero(double value) { return value == 0.0; }
extern "C" __declspec(dllexport) int Larger(int a, int b) { return a > b ? a : b; }
extern "C" int __stdcall DllMainCRTStartup(void*, unsigned, void*) { return 1; }
