// SPDX-License-Identifier: MIT
package com.bramvel.Haulix;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.util.Log;

import java.util.Locale;

/**
 * The host calls the game makes over JNI, always from the game thread. Anything that
 * touches the user interface is handed to the UI thread; nothing here blocks the game
 * except getLocalizedString, which only reads resources.
 */
public final class Extra {
    private static final String TAG = "Haulix";

    private Extra() {}

    /** Opens the game's store page, in the store app when installed, else in the browser. */
    public static void rateGame() {
        final Activity activity = Haulix.current();
        if (activity == null) {
            return;
        }
        activity.runOnUiThread(new Runnable() {
            @Override
            public void run() {
                String pkg = activity.getPackageName();
                String market = activity.getString(R.string.store_app_address, pkg);
                String web = activity.getString(R.string.store_web_address, pkg);
                if (!view(activity, market)) {
                    view(activity, web);
                }
            }
        });
    }

    /** Opens the game's social page. */
    public static void openFacebook() {
        final Activity activity = Haulix.current();
        if (activity == null) {
            return;
        }
        activity.runOnUiThread(new Runnable() {
            @Override
            public void run() {
                view(activity, activity.getString(R.string.social_page_address));
            }
        });
    }

    /** Opens the system share sheet with a short text and the store address. */
    public static void shareGame() {
        final Activity activity = Haulix.current();
        if (activity == null) {
            return;
        }
        activity.runOnUiThread(new Runnable() {
            @Override
            public void run() {
                String web = activity.getString(R.string.store_web_address, activity.getPackageName());
                Intent send = new Intent(Intent.ACTION_SEND);
                send.setType("text/plain");
                send.putExtra(Intent.EXTRA_SUBJECT, activity.getString(R.string.app_name));
                send.putExtra(Intent.EXTRA_TEXT, activity.getString(R.string.share_text, web));
                try {
                    activity.startActivity(
                            Intent.createChooser(send, activity.getString(R.string.share_title)));
                } catch (ActivityNotFoundException e) {
                    Log.w(TAG, "shareGame: nothing can share text");
                }
            }
        });
    }

    /**
     * The string resource named {@code key} (e.g. "noThanks_en"), or "" when there is none.
     * Never null: the game copies the result as it is.
     */
    public static String getLocalizedString(String key) {
        Activity activity = Haulix.current();
        if (activity == null || key == null || key.isEmpty()) {
            return "";
        }
        int id = activity.getResources().getIdentifier(key, "string", activity.getPackageName());
        if (id == 0) {
            return "";
        }
        String text = activity.getString(id);
        return text != null ? text : "";
    }

    /** The device's language code, as the game forms its text keys with it ("en"). */
    public static String getLanguageCode() {
        String code = Locale.getDefault().getLanguage();
        return code == null || code.isEmpty() ? "en" : code;
    }

    private static boolean view(Activity activity, String address) {
        if (address == null || address.isEmpty()) {
            return false;
        }
        try {
            activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(address)));
            return true;
        } catch (ActivityNotFoundException e) {
            Log.w(TAG, "nothing can open " + address);
            return false;
        }
    }
}
