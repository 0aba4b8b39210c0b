/*
 * Runs the browser; a failed start exits with code 1.
 */
#include "browser/CBrowserApp.h"

int main(int argc, char** argv)
{
    CBrowserApp app(argc, argv);
    if (!app.InitInstance())
        return 1;
    return app.Run();
}
