#include "system/LoginView.h"

std::unique_ptr<CLoginView> MakeLoginWindowView() {
    return nullptr;
}
