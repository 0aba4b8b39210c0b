/*
 * Hands control to CMessengerApp and returns its result as exit code.
 */
#include "app/CMessengerApp.h"

int main(int argc, char** argv)
{
    return CMessengerApp::InitInstance(argc, argv);
}
