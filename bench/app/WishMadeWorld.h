// SPDX-License-Identifier: MIT
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace brivel {

/// Makes a world in the home of `environment` as a user does: the real `brivel` (at `program`),
/// signed in, is started with a wish against the fake account, model and image services on
/// loopback, which paint it a 2304 × 1440 painting, an object for each Dock app and the folders'
/// paintings; once it has finished painting and settled it is ended, and the home keeps the
/// world as the current one. `environment` gives the home's folders and a display (offscreen
/// will do); this process's own home variables must point at the same home, as the sign-in is
/// written from here. A session bus and a keyring of its own serve the sign-in for that one run.
/// Empty when the world was made, else why not.
QString makeWorldByWish(const QString &program, const QProcessEnvironment &environment);

} // namespace brivel
