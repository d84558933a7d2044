/*
 * Passes argc and argv straight to app::StartUp and returns its exit code.
 */
#include "app/StartUp.h"

int main(int argc, char** argv)
{
    return app::StartUp(argc, argv);
}
