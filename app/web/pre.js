// SPDX-License-Identifier: MIT
// The page's side of the program: the command line from the address, the lasting data folder,
// and the printed lines kept for whoever drives the page.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
    var DATA_DIR = '/data';
    var DRIVE_FILE = '/input/drive.txt';
    var params = new URLSearchParams(window.location.search);
    var args = ['--assets=/assets', '--data-dir=' + DATA_DIR];
    var driveUrl = null;
    // ?level=3&drive=level3.txt&until-result&report is --level=3 --drive=... --until-result --report;
    // an input script is named by its address and fetched before the program starts.
    params.forEach(function (value, key) {
        if (key === 'drive') {
            driveUrl = value;
            args.push('--drive=' + DRIVE_FILE);
        } else {
            args.push(value === '' ? '--' + key : '--' + key + '=' + value);
        }
    });
    Module.arguments = args;

    var lines = [];
    Module.output = lines;
    Module.ended = false;
    Module.print = function (text) {
        lines.push(text);
        console.log(text);
    };
    Module.printErr = function (text) {
        lines.push(text);
        console.warn(text);
    };
    Module.onGameEnded = function () {
        Module.ended = true;
    };
    Module.canvas = document.getElementById('canvas');

    // Settings and progress: the data folder is copied to the page's lasting store after every
    // write, one copy at a time; a write during a copy asks for one more.
    var syncing = false, again = false;
    Module.persistData = function () {
        if (syncing) {
            again = true;
            return;
        }
        syncing = true;
        FS.syncfs(false, function (error) {
            if (error) console.warn('data folder not kept: ' + error);
            syncing = false;
            if (again) {
                again = false;
                Module.persistData();
            }
        });
    };
    Module.persisting = function () {
        return syncing || again;
    };

    Module.preRun = Module.preRun || [];
    Module.preRun.push(function () {
        FS.mkdir(DATA_DIR);
        FS.mount(IDBFS, {}, DATA_DIR);
        addRunDependency('data folder');
        FS.syncfs(true, function (error) {
            if (error) console.warn('data folder not read: ' + error);
            removeRunDependency('data folder');
        });
        if (driveUrl !== null) {
            addRunDependency('input script');
            fetch(driveUrl)
                .then(function (response) {
                    if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
                    return response.text();
                })
                .then(function (text) {
                    FS.mkdir('/input');
                    FS.writeFile(DRIVE_FILE, text);
                    removeRunDependency('input script');
                })
                .catch(function (error) {
                    Module.printErr('haulix: cannot fetch the input script ' + driveUrl + ': ' + error);
                    removeRunDependency('input script');
                });
        }
    });
})();
