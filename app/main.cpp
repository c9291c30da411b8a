#include <cstdio>

// Placeholder entry until the application shell lands.
int main()
{
    std::puts("Zoruvor: the window comes with the application shell; "
              "run scripts/test.sh to build and test the engine.");
    return 0;
}
