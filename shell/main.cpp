#include <cstdio>

int main()
{
    std::puts("Velkory: network planning for construction projects.");
    std::puts("The program's windows are not built yet; see README.md.");
    return 0;
}
