-- The sample data of a first run after installation: made-up people, no real ones. Birthdays and
-- fixed days are kept in the year 2000; "alarma" is the first day of the notice. The other dates are
-- written as seen on 5 January 2026 and move with the day of installation (exchange/sample_dates.h).
INSERT INTO nume (nume, data, an, aniversare, alarma, adresa, telefon, mobil, mail, detalii) VALUES
  ('Ana Popescu', '2000-03-14', '1988', 1, '2000-03-11', 'Str. Florilor 12, Cluj-Napoca', '-', '0722 000 101', 'ana.popescu@example.org', 'Colleague from the design team'),
  ('Mihai Ionescu', '2000-07-02', '1979', 1, '2000-06-29', '-', '021 000 2020', '0733 000 202', 'mihai.ionescu@example.com', '-'),
  ('Elena Marin', '2000-11-23', '1995', 1, '2000-11-20', 'Bd. Unirii 5, Bucharest', '-', '-', 'elena.marin@example.net', 'Likes jazz and hiking'),
  ('James Carter', '2000-01-09', '1983', 1, '2000-01-06', '14 Elm Street, Springfield', '555-0142', '-', 'james.carter@example.com', '-'),
  ('Sophie Martin', '2000-05-30', '1991', 1, '2000-05-27', '-', '-', '06 00 00 00 31', 'sophie.martin@example.fr', 'Met at the Lyon conference'),
  ('Lukas Becker', '2000-09-17', '1975', 1, '2000-09-14', 'Lindenweg 3, Freiburg', '-', '-', 'lukas.becker@example.de', '-'),
  ('Grandma Rose', '2000-02-29', '1941', 1, '2000-02-26', '-', '555-0199', '-', '-', 'Born on a leap day'),
  ('Dr. Oana Stan', '2000-12-04', '0', 1, '2000-12-01', 'Clinica Sanitas, Iasi', '0232 000 404', '-', 'reception@example.org', 'Family doctor');

INSERT INTO sarbatori (denumire, data, tip, random) VALUES
  ('New Year''s Day', '2000-01-01', 1, 'Happy New Year!'),
  ('Valentine''s Day', '2000-02-14', 1, '-'),
  ('Christmas Day', '2000-12-25', 1, 'Merry Christmas!' || char(13) || char(10) || 'And a happy new year.');
-- Easter Sunday (0 days after the Western Easter anchor) and Good Friday (2 days before it).
INSERT INTO sarbatori (denumire, data, tip, t1, t2, t3, t4, extra_t1) VALUES
  ('Easter Sunday', '2000-01-01', 2, 0, 8, 3, 15, 0),
  ('Good Friday', '2000-01-01', 2, 0, 8, 2, 15, 2);
-- Mother's Day: the second Sunday of May.
INSERT INTO sarbatori (denumire, data, tip, t1, t2, t3, t4) VALUES ('Mother''s Day', '2000-01-01', 2, 2, 1, 1, 5);

INSERT INTO eveniment_tx (denumire, data, descriere) VALUES
  ('Dentist appointment', '2026-02-10', 'Bring the insurance card'),
  ('Team dinner', '2026-03-20', 'Table for eight at the Italian place'),
  ('Car service', '2026-05-05', '-');

INSERT INTO todo (nume, status, datainreg, nume_lista) VALUES
  ('Buy a birthday present for Ana', 1, '2026-01-05', 'Personal'),
  ('Renew the passport', 1, '2026-01-05', 'Personal'),
  ('Send the quarterly report', 1, '2026-01-05', 'Work'),
  ('Book the summer holiday', 1, '2026-01-05', 'Family');

INSERT INTO notes (titlu, textnota, datainreg) VALUES
  ('Welcome', 'This is a note. Notes keep any text you like: ideas, lists, directions.', '2026-01-05'),
  ('Wi-Fi at the cabin', 'Network: cabin-guest' || char(13) || char(10) || 'Ask the owner for the password.', '2026-01-05');
