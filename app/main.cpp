#include "app/ProcessEntry.h"

int main(int argc, char **argv)
{
    // The font substitution the macOS build needs has no counterpart here.
    return ProcessEntry::runGuarded(argc, argv, VORNIK_main);
}
