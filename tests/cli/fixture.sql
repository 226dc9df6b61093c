-- Fixture rows for the agenda command line. Every row says in its name what it is there to show.
-- Birthdays are stored in 2000 with their notice day in alarma (December 1999 when the notice
-- starts before 1 January).

INSERT INTO nume (nume, data, alarma, aniversare) VALUES
    ('Ana, 10 March, 3 days notice', '2000-03-10', '2000-03-07', 1),
    ('Bogdan, 2 January, 5 days notice', '2000-01-02', '1999-12-28', 1),
    ('Cora, 29 February, on the day', '2000-02-29', '2000-02-29', 1),
    ('Dan, 29 February, 3 days notice', '2000-02-29', '2000-02-26', 1),
    ('Elena, 1 March, on the day', '2000-03-01', '2000-03-01', 1),
    ('Filip, 28 February, 1 day notice', '2000-02-28', '2000-02-27', 1),
    ('Gina, 31 December, 7 days notice', '2000-12-31', '2000-12-24', 1),
    ('Horia, 1 January, 4 days notice', '2000-01-01', '1999-12-28', 1),
    ('Ion, 28 February, not an anniversary', '2000-02-28', '2000-02-21', 0);

INSERT INTO sarbatori (id, denumire, tip, data) VALUES
    (1, 'New Year, fixed 1 January', 1, '2000-01-01'),
    (2, 'Second of January, fixed', 1, '2000-01-02'),
    (3, 'Christmas, fixed 25 December', 1, '2000-12-25'),
    (4, 'Leap day, fixed 29 February, none in common years', 1, '2000-02-29');

INSERT INTO sarbatori (id, denumire, tip, t1, t2, t3, t4, t5, extra_t1, extra_t5, extra_t4_id, extra_t4_data)
VALUES
    (5, 'Western Easter, 0 days after anchor 15', 2, 0, 8, 3, 15, 0, 0, 0, 0, '2000-01-01'),
    (6, 'Good Friday, 2 days before Western Easter', 2, 2, 8, 2, 15, 0, 0, 0, 0, '2000-01-01'),
    (7, 'Orthodox Easter, 0 days after anchor 16', 2, 0, 8, 3, 16, 0, 0, 0, 0, '2000-01-01'),
    (8, 'Orthodox Pentecost, 49 days after Orthodox Easter', 2, 0, 8, 3, 16, 0, 49, 0, 0, '2000-01-01'),
    (9, 'Last Monday of May', 2, 5, 2, 1, 5, 0, 0, 0, 0, '2000-01-01'),
    (10, 'Second Monday of January', 2, 2, 2, 1, 1, 0, 0, 0, 0, '2000-01-01'),
    (11, 'Last day of February', 2, 5, 8, 1, 2, 0, 0, 0, 0, '2000-01-01'),
    (12, 'Fifth Friday of February, only some years', 2, 0, 6, 1, 2, 0, 5, 0, 0, '2000-01-01'),
    (13, 'First Sunday after Christmas', 2, 1, 1, 3, 14, 0, 0, 0, 0, '2007-12-25'),
    (14, 'Fourth Sunday before Christmas', 2, 4, 1, 2, 14, 0, 0, 0, 0, '2007-12-25'),
    (15, 'First Tuesday of November, every 4 years from 2004', 2, 1, 3, 1, 11, 4, 0, 2004, 0, '2000-01-01'),
    (17, 'One week after holiday 7 (Orthodox Easter)', 2, 1, 9, 3, 13, 0, 0, 0, 7, '2000-01-01'),
    (18, 'Cycle A, anchored on cycle B', 2, 1, 8, 3, 13, 0, 0, 0, 19, '2000-01-01'),
    (19, 'Cycle B, anchored on cycle A', 2, 1, 8, 3, 13, 0, 0, 0, 18, '2000-01-01');

INSERT INTO sarbatori (id, denumire, tip, data, random) VALUES
    (16, 'Listed dates: 27 December 2007, 3 January 2008', 3, '2000-01-01',
     '27' || char(2) || '12' || char(2) || '2007' || char(13, 10) || '3' || char(2) || '1' || char(2) || '2008'),
    -- Names that sort one way by their UTF-16 units (as the lists sort them) and the other way by their
    -- UTF-8 bytes: an emoji's surrogate comes before a full-width letter.
    (20, 'Listed 1 June 2031 ' || char(65370), 3, '2000-01-01', '1' || char(2) || '6' || char(2) || '2031'),
    (21, 'Listed 1 June 2031 ' || char(128512), 3, '2000-01-01', '1' || char(2) || '6' || char(2) || '2031');

INSERT INTO eveniment_tx (denumire, data, tip, repetare, alarma, data_sf, are_sf) VALUES
    ('Every 31st, clamped', '2007-01-31', 1, 0, 0, '1980-01-01', 0),
    ('Yearly on 29 February, 1 day notice', '2004-02-29', 2, 0, 1, '1980-01-01', 0),
    ('Every 9 days since 2 January 1950', '1950-01-02', 3, 9, 0, '1980-01-01', 0),
    ('Weekly on Friday, 2 days notice', '2007-01-05', 0, 0, 2, '1980-01-01', 0),
    ('Every 2 months from 31 October 2006, clamped', '2006-10-31', 5, 2, 0, '1980-01-01', 0),
    ('Once on 30 December 2007, 5 days notice', '2007-12-30', 6, 0, 5, '1980-01-01', 0),
    ('Every 2 weeks from 2 November 2007, ends 1 March 2008', '2007-11-02', 4, 2, 0, '2008-03-01', 1),
    ('Every 0 days, stays on 27 February 2007, 2 days notice', '2007-02-27', 3, 0, 2, '1980-01-01', 0),
    ('Monthly on the 29th, 28th in common Februaries', '2007-01-29', 1, 0, 0, '1980-01-01', 0);

INSERT INTO todo (nume, nume_lista, status, alert_task) VALUES
    ('Waiting, remind while open', 'Home', 1, 1),
    ('Waiting, remind until started', 'Home', 1, 2),
    ('In progress, remind until started (not listed)', 'Home', 2, 2),
    ('In progress, remind while open', 'Home', 2, 1),
    ('Completed, remind while open (not listed)', 'Home', 3, 1),
    ('Waiting, no reminder (not listed)', 'Home', 1, 0);
