/*
 * Hands the command line to keldaMain and returns its result as the exit code.
 */
#include "app/kelda_app.h"

int main(int argc, char **argv)
{
    return kelda::keldaMain(argc, argv);
}
