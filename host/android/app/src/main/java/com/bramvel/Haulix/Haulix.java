// SPDX-License-Identifier: MIT
package com.bramvel.Haulix;

import android.os.Bundle;
import android.util.Log;

import org.libsdl.app.SDLActivity;

import java.lang.ref.WeakReference;

/**
 * The game's activity: SDL loads the native libraries (the game last) and runs the game on
 * its own thread. The two static methods here are called from that thread over JNI.
 */
public class Haulix extends SDLActivity {
    private static final String TAG = "Haulix";

    private static WeakReference<Haulix> current = new WeakReference<>(null);
    private static volatile boolean advertisingStarted = false;

    static Haulix current() {
        return current.get();
    }

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "haulix"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        current = new WeakReference<>(this);
    }

    @Override
    protected void onDestroy() {
        if (current.get() == this) {
            current = new WeakReference<>(null);
        }
        super.onDestroy();
    }

    /** Called once the start screen's brand picture is hidden: the point to start advertising. */
    public static void startStatic() {
        advertisingStarted = true;
        // No advertising network is linked into this build; an integration starts it here,
        // on the UI thread.
        Log.i(TAG, "startStatic: no advertising network configured");
    }

    /** Called each time a result screen is shown. */
    public static void showAds() {
        if (!advertisingStarted) {
            return;
        }
        Log.i(TAG, "showAds: no advertising network configured");
    }
}
